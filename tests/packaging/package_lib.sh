# What the package tests share, sourced by them after they set `work` (a
# scratch folder) and define `fail`.

# Makes the one .deb of CPack's `config` (more cpack arguments after it)
# into $work/out and sets `deb`; shows its main fields.
make_deb() {
    local config=$1
    shift
    cpack "$@" --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack"; }
    local debs=("$work"/out/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, got: ${debs[*]}"
    deb=${debs[0]}
    echo "package: $(basename "$deb")"
    dpkg-deb --field "$deb" Package Version Architecture Section Depends
}

# lintian, Debian's own checker: any error or warning fails; its
# informational and pedantic remarks are shown with their explanations.
# No tag is overridden.
check_lintian() {
    lintian --fail-on error,warning --info --display-info --pedantic "$deb" >"$work/lintian.log" 2>&1
    local code=$?
    sed 's/^/  lintian: /' "$work/lintian.log"
    [ "$code" -eq 0 ] || fail "lintian found errors or warnings (exit status $code)"
    echo "lintian: no errors or warnings"
}

# Unpacks the package into $work/root, sets `root`, and holds its files to
# `expected` (one ./path a line, sorted).
unpack_deb() {
    local expected=$1
    root=$work/root
    dpkg -x "$deb" "$root" || fail "dpkg -x"
    local list
    list=$(cd "$root" && find . ! -type d | sort)
    echo "files:"
    echo "$list" | sed 's/^/  /'
    [ "$list" = "$expected" ] || fail "file list differs from: $expected"
}
