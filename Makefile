# The newcomer's commands: `make run` builds and starts the game, `make test` runs every test in a
# release build and in a sanitizer build. Both first install whatever Debian packages are missing.
JOBS ?= $(shell nproc)
PACKAGES := build-essential cmake pkg-config libsdl2-dev libimgui-dev libstb-dev libpng-dev \
            libgtest-dev libgmock-dev googletest libbenchmark-dev clang libclang-rt-14-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build run test test-release test-asan test-clang test-package test-web web web-run web-bench \
        fuzz bench soak deb clean

# Installs those of the Debian packages named in $(1) that are not installed yet.
define install_missing
missing=""; for p in $(1); do \
    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
done; \
if [ -n "$$missing" ]; then \
    echo "Installing:$$missing"; \
    $(SUDO) apt-get update -qq && \
    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
fi
endef

deps:
	@$(call install_missing,$(PACKAGES))

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/src/front/wreckhaul

test-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)

# The sanitizer build (CMakePresets.json) is optimised at -O1 with line tables only (-g1), as
# sanitizers are usually run: it compiles in half the time of -O2 -g, and a report still names
# the file and line of every frame.
test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The runner and the soak built by clang, for the determinism check against GCC's builds.
test-clang: deps
	cmake -S . -B build/clang -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_BUILD_TYPE=Release -DWRECKHAUL_FRONT=OFF -DWRECKHAUL_BENCH=OFF
	cmake --build build/clang -j $(JOBS) --target wreckhaul-sim wreckhaul_soak

test: test-release test-asan fuzz test-clang test-package test-web
	bash tests/determinism.sh

# The Debian package built, linted, unpacked and run, against the release build's runner.
test-package: test-release
	bash tests/package.sh build/release

# libFuzzer (clang, under the sanitizers) on the panel's number reading, on the runner's script
# lines, on saves and level pictures and on PNG files alone (each through libpng, and through stb
# as the browser reads them; png also fails where the two codecs read a file differently): a short
# run of each in the tests, as long as asked by hand, one target or all:
#   make fuzz FUZZ_RUNS=200000 (each target in turn)   make fuzz FUZZ_RUNS=-1 FUZZ_TARGETS=script
# (-1: until stopped, so name one target).
# The core is built by clang with coverage for the fuzzer into build/fuzz; new inputs collect in
# build/fuzz/corpus-NAME, and a crash leaves its input in build/fuzz as crash-*.
FUZZ_TARGETS ?= textnumber script save save_stb png png_stb
FUZZ_RUNS ?=
FUZZ_RUNS_textnumber := $(or $(FUZZ_RUNS),300000)
FUZZ_RUNS_script := $(or $(FUZZ_RUNS),2000)
FUZZ_RUNS_save := $(or $(FUZZ_RUNS),40)
FUZZ_RUNS_save_stb := $(or $(FUZZ_RUNS),40)
FUZZ_RUNS_png := $(or $(FUZZ_RUNS),30000)
FUZZ_RUNS_png_stb := $(or $(FUZZ_RUNS),30000)
FUZZ_MAX_LEN_textnumber := 512
FUZZ_MAX_LEN_script := 4096
FUZZ_MAX_LEN_save := 4096
FUZZ_MAX_LEN_save_stb := 4096
FUZZ_MAX_LEN_png := 1024
FUZZ_MAX_LEN_png_stb := 1024
fuzz: deps
	cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_BUILD_TYPE= "-DCMAKE_CXX_FLAGS=-O1 -g1 -fsanitize=fuzzer-no-link" \
	    -DWRECKHAUL_SANITIZE=ON -DWRECKHAUL_FRONT=OFF -DWRECKHAUL_BENCH=OFF
	cmake --build build/fuzz -j $(JOBS) --target $(addprefix wreckhaul_libfuzzer_,$(FUZZ_TARGETS))
	mkdir -p $(addprefix build/fuzz/corpus-,$(FUZZ_TARGETS))
	$(if $(filter script,$(FUZZ_TARGETS)),cp tests/scenarios/*.sim build/fuzz/tests/fuzz/malformed.sim build/fuzz/corpus-script/)
	cd build/fuzz && for t in $(FUZZ_TARGETS); do \
	    case $$t in textnumber) runs=$(FUZZ_RUNS_textnumber) len=$(FUZZ_MAX_LEN_textnumber);; \
	                script) runs=$(FUZZ_RUNS_script) len=$(FUZZ_MAX_LEN_script);; \
	                save) runs=$(FUZZ_RUNS_save) len=$(FUZZ_MAX_LEN_save);; \
	                save_stb) runs=$(FUZZ_RUNS_save_stb) len=$(FUZZ_MAX_LEN_save_stb);; \
	                png) runs=$(FUZZ_RUNS_png) len=$(FUZZ_MAX_LEN_png);; \
	                png_stb) runs=$(FUZZ_RUNS_png_stb) len=$(FUZZ_MAX_LEN_png_stb);; esac; \
	    ./tests/fuzz/wreckhaul_libfuzzer_$$t -runs=$$runs -max_len=$$len -seed=1 corpus-$$t || exit 1; \
	done

# Random play under the sanitizers for as long as asked: make soak PASSES=5000000 SEED=7
PASSES ?= 1000000
SEED ?= 1
soak: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS) --target wreckhaul_soak
	./build/asan/tests/wreckhaul_soak --seed $(SEED) --passes $(PASSES) --progress

# The benchmark scenarios on a release build, as docs/performance.md measures them; pass other
# options through BENCH_ARGS, e.g. make bench BENCH_ARGS=--benchmark_filter=nukes
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target wreckhaul_bench
	./build/release/bench/wreckhaul_bench $(BENCH_ARGS)

clean:
	rm -rf build

# The browser version: Debian's emscripten builds the core, the page's binding and the runner for
# node into build/web-wasm; build/web then holds the page's static files, ready for any web
# server, assembled by web/site.mjs: the page's icons drawn from data/wreckhaul.svg by
# rsvg-convert, and its service worker stamped with the site's version. The level picture is
# packed by the native levelpack of the release build. Debian's emscripten finds its node modules
# only through NODE_PATH.
WEB_PACKAGES := emscripten nodejs librsvg2-bin
WEB_TEST_PACKAGES := $(WEB_PACKAGES) chromium
WEB_ENV := NODE_PATH=/usr/share/nodejs
WEB_PORT ?= 8062
web: deps
	@$(call install_missing,$(WEB_PACKAGES))
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target levelpack
	$(WEB_ENV) emcmake cmake -S web -B build/web-wasm -DCMAKE_BUILD_TYPE=Release \
	    -DLEVELPACK=$(CURDIR)/build/release/tools/levelpack/levelpack
	$(WEB_ENV) cmake --build build/web-wasm -j $(JOBS) --target wreckhaul wreckhaul-sim
	node web/site.mjs build/web-wasm build/web

web-run: web
	@echo "Wreckhaul in the browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	cd build/web && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The page in headless Chromium against the native runner, and every scenario through the runner
# built for node against the native one. The browser tests' driver (puppeteer-core) comes from
# npm at the versions locked in tests/web/package-lock.json.
# npm comes with some node packages (NodeSource's) and on its own in Debian's.
define install_web_test_tools
@$(call install_missing,$(WEB_TEST_PACKAGES))
@command -v npm > /dev/null || { $(call install_missing,npm); }
cd tests/web && npm ci --no-audit --no-fund --loglevel=error
endef

test-web: test-release web
	$(install_web_test_tools)
	bash tests/web/run.sh build/release build/web-wasm build/web

# The browser's budgets beside the native build, as docs/performance.md records them.
web-bench: web
	$(install_web_test_tools)
	cmake --build --preset release -j $(JOBS) --target wreckhaul_bench
	$(WEB_ENV) cmake --build build/web-wasm -j $(JOBS) --target wreckhaul-bench
	cd tests/web && node bench.mjs ../../build/release/bench/wreckhaul_bench ../../build/web-wasm ../../build/web

# The Debian package: build/wreckhaul_VERSION_ARCH.deb (install it with
# sudo apt install ./build/wreckhaul_*.deb). dpkg-buildpackage writes its results beside the tree
# it builds, so it builds a copy of this one in build/deb, and the results move to build/.
DEB_PACKAGES := build-essential cmake pkg-config libsdl2-dev libimgui-dev libstb-dev libpng-dev \
                debhelper dpkg-dev lintian appstream desktop-file-utils man-db groff-base
deb:
	@$(call install_missing,$(DEB_PACKAGES))
	@project=$$(sed -n 's/^project(Wreckhaul VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt); \
	changelog=$$(dpkg-parsechangelog -S Version); \
	if [ "$$project" != "$$changelog" ]; then \
	    echo "debian/changelog is at $$changelog but CMakeLists.txt at $$project: add its entry" >&2; \
	    exit 1; \
	fi
	rm -rf build/deb build/wreckhaul_* build/wreckhaul-dbgsym_*
	mkdir -p build/deb/wreckhaul
	tar -c --exclude=./build --exclude=./out --exclude=./.git --exclude=./tests/web/node_modules . | \
	    tar -x -C build/deb/wreckhaul
	cd build/deb/wreckhaul && dpkg-buildpackage -us -uc -b -J$(JOBS)
	mv build/deb/wreckhaul_* build/deb/wreckhaul-dbgsym_* build/
	rm -rf build/deb
	@ls build/wreckhaul_*.deb
