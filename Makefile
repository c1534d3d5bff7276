# Tilefall: the two set-up commands are `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
ASSETS ?= $(CURDIR)/assets
CMAKE_FLAGS ?=
CONTENT_PORT ?= 8765

FUZZ_SECONDS ?= 60
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_JOBS ?= $(JOBS)
WEB_BUILD_DIR ?= build-web
WEB_CMAKE_FLAGS ?=
WEB_PORT ?= 8080
# The fuzz build: clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (every check stops the run). All but the function check: with the fuzzer's
# coverage, clang 14 cannot compile its prologue data for a coroutine ("Cannot
# represent a difference across sections"); the sanitizer build of the tests
# (`make test-sanitize`) keeps it.
FUZZ_FLAGS = -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer

# The sanitizer build of the tests: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, every check fatal, in a build folder of its own.
SANITIZE_BUILD_DIR ?= build-sanitize
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
SANITIZE_ENV = UBSAN_OPTIONS=print_stacktrace=1
# The unit tests only: the gallery and the window tests add minutes that a CI run
# on two cores does not have, and in a real window the system's GL and D-Bus
# libraries leave allocations that LeakSanitizer reports. SANITIZE_TESTS= runs all.
SANITIZE_TESTS ?= -E 'Gallery|Window'

# Warnings are errors in the builds that `make test` makes (and so in CI); `make run`
# leaves the build folder's choice as it is, off in a new one.
WERROR_FLAG =
test test-sanitize: WERROR_FLAG = -DTILEFALL_WERROR=ON

.PHONY: all deps configure build run test test-sanitize bench package clean serve-content fuzz gallery web format test-web serve-web

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(WERROR_FLAG) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/tilefall --assets $(ASSETS)

# Every test runs headless: SDL's dummy drivers and the engine's manual clock.
test: build
	cd $(BUILD_DIR) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

# The tests again, built with clang under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	@./scripts/install-deps.sh --fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(SANITIZE_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTILEFALL_BUILD_BENCH=OFF $(WERROR_FLAG) "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" >/dev/null
	@cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)
	cd $(SANITIZE_BUILD_DIR) && $(SANITIZE_ENV) SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ctest --output-on-failure -j $(JOBS) $(SANITIZE_TESTS)

# Every screen in every state, language and window size, drawn headless and
# checked: build/gallery/<screen>/*.png, the contact sheets in build/gallery/sheets/
# and the summary build/gallery/summary.json; each finding off the reviewed list
# is one line on standard error.
gallery: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tilefall-tools
	@mkdir -p $(BUILD_DIR)/gallery
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $(BUILD_DIR)/tilefall-tools gallery --out $(BUILD_DIR)/gallery \
	  --assets $(ASSETS) --known-findings $(CURDIR)/app/gallery/known_findings.txt > $(BUILD_DIR)/gallery/summary.json

# The Debian package of the game and its tools (build/tilefall_<version>_<arch>.deb),
# then the test that unpacks it into a temporary root and starts the game there.
package: build
	cd $(BUILD_DIR) && cpack -G DEB
	cd $(BUILD_DIR) && ctest --output-on-failure -R '^PackageInstall'

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_BUILD_DIR) $(SANITIZE_BUILD_DIR) $(WEB_BUILD_DIR)

# The game for a web browser in $(WEB_BUILD_DIR)/: index.html, tilefall.js,
# tilefall.wasm and a copy of the packed content. The libraries it links are
# built once by scripts/build-web-deps.sh into a cache outside the tree.
web:
	@prefix="$$(JOBS=$(JOBS) ./scripts/build-web-deps.sh)" && \
	  emcmake cmake -S . -B $(WEB_BUILD_DIR) -DTILEFALL_WEB=ON -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_PREFIX_PATH="$$prefix" $(WEB_CMAKE_FLAGS) >/dev/null
	@cmake --build $(WEB_BUILD_DIR) -j $(JOBS)

# Every C++ source formatted in place by the tree's .clang-format.
format:
	@./scripts/install-deps.sh --fuzz
	@find src app tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format-14 -i

# The browser build played in headless chromium against the headless game's
# pictures (scripts/test-web.sh); chromium and node come from install-deps.sh --web.
test-web: build web
	@./scripts/install-deps.sh --web
	./scripts/test-web.sh $(BUILD_DIR) $(WEB_BUILD_DIR)

# The page of `make web` on http://127.0.0.1:$(WEB_PORT)/.
serve-web: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tilefall-tools
	$(BUILD_DIR)/tilefall-tools serve --root $(abspath $(WEB_BUILD_DIR)) --port $(WEB_PORT)

# Every parser of outside input fuzzed side by side for FUZZ_SECONDS each.
fuzz:
	@./scripts/install-deps.sh --fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILEFALL_FUZZ=ON \
	  -DTILEFALL_BUILD_TESTS=OFF -DTILEFALL_BUILD_BENCH=OFF "-DCMAKE_CXX_FLAGS=$(FUZZ_FLAGS)" >/dev/null
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzz_targets
	@./scripts/run-fuzz.sh $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The static file host for development: serves remote/ on 127.0.0.1 (the port the
# deployment settings point at).
serve-content: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tilefall-tools
	$(BUILD_DIR)/tilefall-tools serve --root $(CURDIR)/remote --port $(CONTENT_PORT)
