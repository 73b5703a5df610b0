#!/usr/bin/env bash
# scripts/install-deps.sh on a machine that lacks packages, with stand-ins for id, sudo,
# dpkg-query and apt-get that record what they were asked: as root, as a user with sudo, as a
# user without it. PATH holds only the stand-ins, env and grep, so no real package tool is ever
# reached.
set -u
script=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

stubs=$dir/bin
mkdir "$stubs"
for tool in env grep; do ln -s "$(command -v $tool)" "$stubs/$tool"; done
# The user is FAKE_UID; sudo runs its command as uid 0.
cat >"$stubs/id" <<'STUB'
#!/bin/sh
[ "$1" = "-u" ] && echo "$FAKE_UID"
STUB
cat >"$stubs/sudo" <<'STUB'
#!/bin/sh
echo "sudo $*" >>"$FAKE_LOG"
FAKE_UID=0 exec "$@"
STUB
# Installed packages are the words of FAKE_INSTALLED; the query output is dpkg-query's.
cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/sh
pkg=$3
case " $FAKE_INSTALLED " in
  *" $pkg "*) printf 'install ok installed' ;;
  *) echo "dpkg-query: no packages found matching $pkg" >&2; exit 1 ;;
esac
STUB
cat >"$stubs/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get uid=$FAKE_UID frontend=${DEBIAN_FRONTEND:-} $*" >>"$FAKE_LOG"
[ "$FAKE_UID" = 0 ] || exit 100
exit "${FAKE_APT_STATUS:-0}"
STUB
# npm records what it is asked to install.
cat >"$stubs/npm" <<'STUB'
#!/bin/sh
echo "npm uid=$FAKE_UID $*" >>"$FAKE_LOG"
STUB
chmod +x "$stubs"/*
# The web group's npm package, there already unless a case says otherwise.
npm_dir=$dir/npm
mkdir -p "$npm_dir/node_modules/fflate"
echo '{"name": "fflate", "version": "0.8.2"}' >"$npm_dir/node_modules/fflate/package.json"

# Every package of the run group but one, and every package of the other groups.
all_packages=$(sed -n '/^group_[a-z]*=(/,/)/p' "$script" | grep -v '^ *#' |
  sed 's/^group_[a-z]*=(//; s/)//' | tr -s ' \n' '  ')
installed_but_spng=$(echo "$all_packages" | tr ' ' '\n' | grep -vx 'libspng-dev' | tr '\n' ' ')

# run_case UID INSTALLED GROUPS...: runs the script, leaving its output in $dir/out and
# $dir/err, the record in $dir/log and the status in $status.
run_case() {
  local uid=$1 installed=$2
  shift 2
  : >"$dir/log"
  env -i PATH="$stubs" FAKE_UID="$uid" FAKE_INSTALLED="$installed" FAKE_LOG="$dir/log" \
    FAKE_APT_STATUS="${FAKE_APT_STATUS:-0}" QUILLMOOR_NPM_DIR="${NPM_DIR:-$npm_dir}" \
    "$BASH" "$script" "$@" >"$dir/out" 2>"$dir/err"
  status=$?
}
without_sudo() { rm -f "$stubs/sudo.off"; mv "$stubs/sudo" "$stubs/sudo.off"; }
with_sudo() { mv "$stubs/sudo.off" "$stubs/sudo"; }

# As root, one package missing: apt-get itself, update then install of just that package.
run_case 0 "$installed_but_spng" run test
[ $status -eq 0 ] || fail "root: status $status: $(cat "$dir/err")"
expected="apt-get uid=0 frontend=noninteractive -o DPkg::Lock::Timeout=600 update -qq
apt-get uid=0 frontend=noninteractive -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends libspng-dev"
[ "$(cat "$dir/log")" = "$expected" ] || fail "root: asked $(cat "$dir/log")"
grep -qx "Installing: libspng-dev" "$dir/out" || fail "root: said $(cat "$dir/out")"

# A user with sudo: the same commands through sudo, run as root, the setting kept.
run_case 1000 "$installed_but_spng" run
[ $status -eq 0 ] || fail "sudo user: status $status: $(cat "$dir/err")"
grep -q "^sudo env DEBIAN_FRONTEND=noninteractive apt-get .* install .* libspng-dev$" "$dir/log" ||
  fail "sudo user: no install through sudo: $(cat "$dir/log")"
[ "$(grep -c '^apt-get uid=0 frontend=noninteractive' "$dir/log")" -eq 2 ] ||
  fail "sudo user: apt-get not run as root twice: $(cat "$dir/log")"

# A user without sudo: one line naming every missing package, status 1, nothing run.
without_sudo
run_case 1000 "" run
[ $status -eq 1 ] || fail "no sudo: status $status, want 1"
[ "$(wc -l <"$dir/err")" -eq 1 ] || fail "no sudo: not one line: $(cat "$dir/err")"
grep -q "apt-get install g++ cmake make pkgconf scdoc zlib1g-dev libspng-dev" "$dir/err" ||
  fail "no sudo: does not name the packages: $(cat "$dir/err")"
[ -s "$dir/log" ] && fail "no sudo: ran $(cat "$dir/log")"
# ... and with nothing missing, nothing to say and status 0.
run_case 1000 "$all_packages" run test package web
[ $status -eq 0 ] && [ ! -s "$dir/err" ] && [ ! -s "$dir/out" ] ||
  fail "no sudo, nothing missing: status $status, said $(cat "$dir/out" "$dir/err")"
with_sudo

# A group asks only for its own packages: the test tools are not part of `run`.
run_case 0 "" run
grep -q "libspng-dev" "$dir/log" || fail "run group: libspng-dev not installed"
grep -Eq " (googletest|tmux|lintian|chromium)( |$)" "$dir/log" && fail "run group installs $(cat "$dir/log")"
run_case 0 "" test
grep -q " googletest .*tmux" "$dir/log" || fail "test group: $(cat "$dir/log")"
grep -q "libspng-dev" "$dir/log" && fail "test group installs the run group"

# No group named: every group. An unknown group: status 2 and the groups there are.
run_case 0 "" 
for p in libsdl2-dev googletest lintian chromium; do
  grep -q " $p" "$dir/log" || fail "all groups: $p missing from $(cat "$dir/log")"
done
run_case 0 "" run tset
[ $status -eq 2 ] || fail "unknown group: status $status, want 2"
grep -q "'tset'.*run test package web" "$dir/err" || fail "unknown group: said $(cat "$dir/err")"
[ -s "$dir/log" ] && fail "unknown group: ran $(cat "$dir/log")"
# Group names are whole words: one argument with a space in it is no group either.
for word in "run test" " run" "run*" ""; do
  run_case 0 "" "$word"
  [ $status -eq 2 ] || fail "group '$word': status $status, want 2"
  grep -qF "no group '$word'" "$dir/err" && [ "$(wc -l <"$dir/err")" -eq 1 ] ||
    fail "group '$word': said $(cat "$dir/err")"
  [ -s "$dir/log" ] && fail "group '$word': ran $(cat "$dir/log")"
done

# The web group's npm package, when it is not there: from npm, as the user, into the tree; and
# Debian's npm first where there is no npm at all.
NPM_DIR=$dir/no-npm run_case 1000 "$all_packages" web
[ $status -eq 0 ] || fail "npm: status $status: $(cat "$dir/err")"
grep -q "^npm uid=1000 install --prefix $dir/no-npm .* fflate@0.8.2$" "$dir/log" ||
  fail "npm: asked $(cat "$dir/log")"
mv "$stubs/npm" "$stubs/npm.off"
NPM_DIR=$dir/no-npm run_case 0 "$all_packages" web
grep -q "install -y -qq --no-install-recommends npm$" "$dir/log" ||
  fail "no npm: Debian's not installed: $(cat "$dir/log")"
mv "$stubs/npm.off" "$stubs/npm"

# apt-get failing fails the script.
FAKE_APT_STATUS=100 run_case 0 "" run
[ $status -ne 0 ] || fail "apt-get failed, status 0"

[ $failures -eq 0 ] && echo "install-deps: all checks passed"
exit $((failures > 0))
