# The two commands of the README: `make run` and `make test`. Both install what is missing first,
# each only the package groups it needs (scripts/install-deps.sh).
JOBS ?= $(shell nproc)
# `make install PREFIX=... DESTDIR=...`: where the files go, and a staging folder in front of it.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps build run web test sanitize format clean install uninstall deb

all: build

# Every package group: what building, running, testing and packaging need.
deps:
	@scripts/install-deps.sh

# The programs alone (preset app: release, no tests or benchmarks), for run, install and deb.
build:
	@scripts/install-deps.sh run
	cmake --preset app
	cmake --build --preset app -j $(JOBS)

run: build
	./build/app/src/frontend/window/quillmoor

# The release in one web page, build/web/quillmoor.html: the viewer compiled with Emscripten from
# the same targets (preset web). The tools that make sources during the build are built natively
# inside it first (cmake/HostTools.cmake). A build/web left by the page's former separate build
# is started afresh.
web:
	@scripts/install-deps.sh run web
	@if [ -f build/web/CMakeCache.txt ] && \
	    ! grep -qxF 'CMAKE_HOME_DIRECTORY:INTERNAL=$(CURDIR)' build/web/CMakeCache.txt; then \
	  rm -rf build/web; fi
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

# The web page's browser tests are part of the suite; here they fail rather than skip.
test: web
	@scripts/install-deps.sh run test
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	QUILLMOOR_REQUIRE_WEB=1 ctest --preset debug -j $(JOBS)

# The same tests under AddressSanitizer + UndefinedBehaviorSanitizer, and ThreadSanitizer.
sanitize:
	@scripts/install-deps.sh run test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# The files of the last install, staging folder included, are listed in build/app/installed.txt,
# and the folders it made in build/app/installed-folders.txt; uninstall removes the files and
# then those folders that are empty. A tree built already is only brought up to date, not
# configured again, so `sudo make install` after `make build` leaves the build folder the user's.
install:
	@[ -f build/app/CMakeCache.txt ] || $(MAKE) --no-print-directory build
	cmake --build build/app -j $(JOBS)
	scripts/install-folders.sh before "$(DESTDIR)$(PREFIX)" > build/app/folders-before.txt
	DESTDIR="$(DESTDIR)" cmake --install build/app --prefix "$(PREFIX)"
	@# The art files' kinds join the shared MIME database where it is installed for real; a
	@# staged install leaves that to the package's trigger.
	@if [ -z "$(DESTDIR)" ] && command -v update-mime-database >/dev/null; then \
	  update-mime-database "$(PREFIX)/share/mime"; fi
	awk -v destdir="$(DESTDIR)" '{ print destdir $$0 }' build/app/install_manifest.txt \
	  > build/app/installed.txt
	scripts/install-folders.sh made build/app/folders-before.txt < build/app/installed.txt \
	  > build/app/installed-folders.txt
	rm -f build/app/folders-before.txt

uninstall:
	@test -f build/app/installed.txt || { echo "nothing installed from this tree" >&2; exit 1; }
	xargs -r -d '\n' rm -f -- < build/app/installed.txt
	@[ ! -f build/app/installed-folders.txt ] || \
	  while IFS= read -r folder; do rmdir -- "$$folder" 2>/dev/null || true; done \
	    < build/app/installed-folders.txt
	@if [ -d "$(PREFIX)/share/mime/packages" ] && command -v update-mime-database >/dev/null; then \
	  update-mime-database "$(PREFIX)/share/mime"; fi
	rm -f build/app/installed.txt build/app/installed-folders.txt

# quillmoor_<version>_amd64.deb in this folder.
deb: build
	@scripts/install-deps.sh package
	rm -f build/app/quillmoor_*.deb
	cd build/app && cpack -G DEB
	cp build/app/quillmoor_*.deb .

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
