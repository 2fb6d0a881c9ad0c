# Sourced by the other scripts.

set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs those of packages.txt that are missing.
install_packages() {
    local package missing=() sudo=()
    for package in $(sed 's/#.*//' "$root/packages.txt" | sort -u); do
        grep -qx installed < <(dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null) || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}" >&2
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]; what it prints goes to standard error. In CI warnings are errors.
build() {
    local preset=$1
    shift
    install_packages
    if [[ ! -f $root/build/$preset/build.ninja || -n ${CI:-} ]]; then
        cmake -S "$root" --preset "$preset" ${CI:+-DAMBREL_WERROR=ON} >&2
    fi
    cmake --build "$root/build/$preset" ${1:+--target "$@"} >&2
}
