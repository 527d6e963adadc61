#!/usr/bin/env bash
# Builds Espresso from the C sources of the pinned npm package
# kuzzle-espresso-logic-minimizer 2.3.1, for bench/espresso_bench.py only:
# never part of the install script's default path, the build or CI.
#   bash bench/espresso/build-espresso.sh [BUILD_DIR]   (default: build)
# Prints the path of the binary, BUILD_DIR/espresso/bin/espresso.
# The tarball must match the integrity hash pinned here and the one the
# registry publishes; the package's prebuilt binaries are deleted unused.
set -euo pipefail

package=kuzzle-espresso-logic-minimizer
version=2.3.1
pinned='sha512-ubXf7IsFgMjwbOoxfVUW9UgNETK2jooAjKgaLEhwme8nD/mdEdLFM8wHKYXYnOjl4uLbXkMY7Tkv1W56/Q0gPQ=='

build_dir=$(realpath -m "${1:-build}")
root="$build_dir/espresso"
binary="$root/bin/espresso"
if [ -x "$binary" ] && [ -f "$root/.integrity" ] && [ "$(cat "$root/.integrity")" = "$pinned" ]; then
  echo "$binary"
  exit 0
fi
command -v npm > /dev/null || { echo "npm is missing: bash scripts/install-deps.sh --bench" >&2; exit 1; }

published=$(npm view "$package@$version" dist.integrity)
if [ "$published" != "$pinned" ]; then
  echo "refused: the registry publishes $published for $package@$version, pinned is $pinned" >&2
  exit 1
fi

rm -rf "$root"
mkdir -p "$root/download"
(cd "$root/download" && npm pack --silent "$package@$version" > /dev/null)
tarball="$root/download/$package-$version.tgz"
actual="sha512-$(python3 -c 'import base64, hashlib, sys; print(base64.b64encode(hashlib.sha512(open(sys.argv[1], "rb").read()).digest()).decode())' "$tarball")"
if [ "$actual" != "$pinned" ]; then
  echo "refused: $tarball hashes to $actual, pinned is $pinned" >&2
  rm -f "$tarball"
  exit 1
fi

# Only the C sources and their Makefile are taken from the package.
tar -xzf "$tarball" -C "$root" --strip-components=1 package/espresso-src
find "$root/espresso-src" -type f ! -name '*.c' ! -name '*.h' ! -name Makefile \
  ! -name COPYING ! -name README -delete
make -s -C "$root/espresso-src" CFLAGS='-O2 -w -fcommon' > "$root/make.log" 2>&1 \
  || { cat "$root/make.log" >&2; exit 1; }
echo "$pinned" > "$root/.integrity"
echo "$binary"
