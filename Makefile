# Tilefall: the two set-up commands are `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
ASSETS ?= $(CURDIR)/assets
CMAKE_FLAGS ?=
CONTENT_PORT ?= 8765

.PHONY: all deps configure build run test bench clean serve-content

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/tilefall --assets $(ASSETS)

# Every test runs headless: SDL's dummy drivers and the engine's manual clock.
test: build
	cd $(BUILD_DIR) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

clean:
	rm -rf $(BUILD_DIR)

# The static file host for development: serves remote/ on 127.0.0.1 (the port the
# deployment settings point at).
serve-content: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tilefall-tools
	$(BUILD_DIR)/tilefall-tools serve --root $(CURDIR)/remote --port $(CONTENT_PORT)
