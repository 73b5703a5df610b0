#include "common/pack.h"

#include <algorithm>

#include "art/binary.h"
#include "common/pack_reader.h"
#include "filelist/filelist.h"

namespace frontend {

Pack::Pack(std::string name, std::vector<std::uint8_t> bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)) {
  if (bytes_.size() > MAX_PACK_BYTES) {
    throw PackError("too large: more than " + art::counted(MAX_PACK_BYTES) + " bytes");
  }
  members_ = pack_reader::index(bytes_, quillmoor::MAX_FILES, format_);
  std::uint64_t content = 0;
  for (const PackMember& m : members_) content += m.size_known ? m.size : 0;
  const std::string holds = "unpacks to " + art::counted(std::size_t(content)) + " bytes";
  if (content > MAX_PACK_CONTENT) {
    throw PackError(holds + ": more than the " + art::counted(MAX_PACK_CONTENT) +
                    " a pack may hold");
  }
  const std::uint64_t packed = std::max<std::uint64_t>(bytes_.size(), 1);
  if (content > RATIO_FROM_BYTES && content / packed > MAX_PACK_RATIO) {
    throw PackError(holds + " from " + art::counted(bytes_.size()) + ", " +
                    art::counted(std::size_t(content / packed)) +
                    " to 1: refused, as a zip bomb is built");
  }
}

std::vector<MemberContent> Pack::read(std::span<const std::size_t> wanted,
                                      std::size_t limit) const {
  std::vector<MemberContent> out(wanted.size());
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const std::size_t m = wanted[i];
    if (m >= members_.size()) {
      out[i].problem = "no such member";
    } else if (!members_[m].problem.empty()) {
      out[i].problem = members_[m].problem;
    } else if (members_[m].size_known && members_[m].size > limit) {
      out[i].problem = "too large";  // said by the index, so nothing is unpacked
    } else {
      order.push_back(m);
    }
  }
  std::sort(order.begin(), order.end());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  // Never more than the index says a member holds, and one byte past what may be read: a member
  // that unpacks to more than its entry says was made to slip past a check of sizes.
  std::vector<std::size_t> caps;
  for (const std::size_t m : order) {
    const PackMember& p = members_[m];
    caps.push_back(std::size_t(std::min<std::uint64_t>(p.size_known ? p.size : limit, limit)) + 1);
  }
  const auto take = [&](std::size_t member, MemberContent&& content) {
    const PackMember& m = members_[member];
    if (content.problem.empty() && content.bytes.size() > limit) {
      content = {{}, "too large"};
    } else if (content.problem.empty() && m.size_known && content.bytes.size() != m.size) {
      content = {{},
                 "unpacks to other than the " + art::counted(std::size_t(m.size)) +
                     " bytes its entry gives"};
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      if (wanted[i] == member) out[i] = content;
    }
  };
  if (!order.empty()) pack_reader::contents(bytes_, order, caps, take);
  return out;
}

}  // namespace frontend
