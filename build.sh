#!/usr/bin/env bash
# Installs what is missing, builds, then starts the program ("run", the default) or runs every
# test ("test"). Extra arguments after "run" go to the program.
# "sanitize" builds and runs the tests with AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-sanitize); "fuzz [SECONDS]" fuzzes the taon file loader with clang (in build-fuzz).
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev qt6-base-dev
          qt6-charts-dev libqt6opengl6-dev libgl-dev
          libcli11-dev xvfb xauth
          # sweep files are TOML; the sweep test runs a manifest on GNU parallel and on a one-node Slurm
          libtomlplusplus-dev parallel slurm-wlm munge
          # the caption test reads the window's properties on the X server
          x11-utils
          # the install test's validators and file-type lookup, and CPack's Debian dependencies
          desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin dpkg-dev
          # the manual pages, written from the program's help and read back by the install test
          help2man man-db
          # the Python module, its tests (with process pools and a Dask cluster) and its plotted example
          pybind11-dev python3-dev python3-numpy python3-pytest python3-distributed python3-matplotlib)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Leaks of the font library's caches at exit are not findings.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan_suppressions.txt"
export UBSAN_OPTIONS="print_stacktrace=1"

clang_fuzzer_present() {
  command -v clang++-14 >/dev/null &&
    dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed"
}

# Fuzzes for the given seconds from the committed seeds; what it learns stays in build-fuzz/corpus.
fuzz() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DTALTOMERIX_FUZZ=ON \
    -DTALTOMERIX_TESTS=OFF -DTALTOMERIX_BENCHMARKS=OFF
  cmake --build build-fuzz --target taon_file_fuzzer
  mkdir -p build-fuzz/corpus
  ./build-fuzz/fuzz/taon_file_fuzzer -max_total_time="$1" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ build-fuzz/corpus fuzz/seeds
}

mode=${1:-run}
case "$mode" in
  run|test)
    cmake -S . -B build -G Ninja
    cmake --build build
    ;;
esac
case "$mode" in
  run)
    shift || true
    exec ./build/src/taltomerix3 "$@"
    ;;
  test)
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    if clang_fuzzer_present; then
      fuzz 60
    else
      echo "clang++-14 or libclang-rt-14-dev missing: the short fuzz pass is skipped"
    fi
    ;;
  sanitize)
    cmake -S . -B build-sanitize -G Ninja -DTALTOMERIX_SANITIZE=ON -DTALTOMERIX_BENCHMARKS=OFF
    cmake --build build-sanitize
    ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
    ;;
  fuzz)
    fuzz "${2:-600}"
    ;;
  *)
    echo "usage: $0 [run [ARGS...] | test | sanitize | fuzz [SECONDS]]" >&2
    exit 2
    ;;
esac
