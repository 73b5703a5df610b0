# The two commands of the README: `make run` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)

.PHONY: all deps deps-web build run web test sanitize format clean

all: build

deps:
	@scripts/install-deps.sh

deps-web:
	@scripts/install-deps.sh web

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/src/frontend/window/quillmoor

# The release in one web page, build/web/quillmoor.html: the viewer compiled with Emscripten. The
# art and font converters run natively, from the release build, to make its generated sources.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs
web: deps-web
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target quillmoor-art quillmoor-font
	$(EMSCRIPTEN_ENV) emcmake cmake -S src/frontend/web -B build/web -DCMAKE_BUILD_TYPE=Release \
	  -DQUILLMOOR_HOST_TOOLS=$(CURDIR)/build/release/tools
	$(EMSCRIPTEN_ENV) cmake --build build/web -j $(JOBS)

# The web page's browser tests are part of the suite; here they fail rather than skip.
test: deps web
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	QUILLMOOR_REQUIRE_WEB=1 ctest --preset debug -j $(JOBS)

# The same tests under AddressSanitizer + UndefinedBehaviorSanitizer, and ThreadSanitizer.
sanitize: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
