# The Debian and Ubuntu packages that Tovix needs, and the steps that all scripts share. Sourced, not run.

build_packages=(
    g++ make cmake ninja-build pkg-config
    libsdl2-dev libx11-dev libxres-dev libfreetype-dev libfontconfig-dev fonts-liberation
    libpcre2-dev libarchive-dev libpng-dev
)
# ImageMagick's import reads back the pixels of a window on the virtual desktop.
test_packages=(libgtest-dev libgmock-dev p7zip-full tzdata xvfb openbox xdotool xclip x11-utils imagemagick luajit)
format_packages=(clang-format)
tidy_packages=(clang-tidy)
bench_packages=(lua5.4 luajit python3)
fuzz_packages=(clang libclang-rt-dev p7zip-full)  # 7z makes the seeds of module packages

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

is_installed() {
    [[ $(dpkg-query --show --showformat='${db:Status-Status}\n' "$1" 2>/dev/null) =~ (^|$'\n')installed ]]
}

# install_packages PACKAGE...: installs those that are missing.
install_packages() {
    if ! command -v apt-get >/dev/null; then
        echo "This is not a Debian or Ubuntu system. If the build fails, install the equivalents of: $*" >&2
        return
    fi
    local package missing=()
    for package in "$@"; do
        is_installed "$package" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    echo "Installing ${missing[*]}" >&2
    # One command, so that su asks for the password once.
    local steps='apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"'
    as_root sh -c "$steps" sh "${missing[@]}" >&2
}

# as_root COMMAND...: runs it as root: through sudo or, where there is none (as on a Debian system whose root has a
# password of its own), through su, which asks for root's password.
as_root() {
    if ((EUID == 0)); then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "There is no sudo here; su asks for root's password." >&2
        su root -c "$(printf '%q ' "$@")"
    fi
}

# configure PRESET [CMAKE_ARGUMENT...]: warnings are errors in CI only.
configure() {
    local preset=$1 werror=OFF
    shift
    [[ ${CI:-} == true ]] && werror=ON
    cmake -S "$root" --preset "$preset" -DTOVIX_WERROR=$werror --log-level=WARNING "$@" >/dev/null
}
