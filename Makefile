# The two commands of the README:
#   make run   builds and starts the game (headless demo when there is no display)
#   make test  builds and runs every test
# Others: make autoplay, make bench, make asan, make tsan, make clang, make fuzz, make format,
#         make web, make web-serve, make web-test
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test autoplay build deps bench asan tsan clang fuzz format clean report web web-serve web-test

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

run: build
	@scripts/run-game $(ARGS)

test: build
	@ctest --preset default

# The bot plays the first 30 levels headless; fails unless it wins them all.
autoplay: build
	@build/default/breakin --headless --autoplay --levels 1-30 --seed 1

# The analytics funnel of a data folder: make report DATA=~/.local/share/breakin
DATA ?= $(HOME)/.local/share/breakin
report: build
	@build/default/breakin --data-dir "$(DATA)" --report "$(DATA)/funnel.png"

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan

tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan

# The whole suite built by clang (the other presets build with GCC).
clang: deps
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang -j $(JOBS)
	@ctest --preset clang

# The libFuzzer target over the scene and level loader, FUZZ_SECONDS long.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_scene_loader
	@scripts/run-fuzz $(FUZZ_SECONDS)

bench:
	@scripts/install-deps --bench
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)
	@scripts/run-benchmarks

format:
	@find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build

# The browser build: build/web/breakin.html (scripts/build-web), served on
# 127.0.0.1:$(PORT) (HOST=0.0.0.0 for a phone on the same network), and its
# test in headless Chromium.
PORT ?= 8080
web:
	@scripts/install-deps --web
	@scripts/build-web

web-serve: web
	@scripts/serve-web $(PORT)

web-test: web
	@scripts/web-test
