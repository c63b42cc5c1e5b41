#!/usr/bin/env bash
# Every XML parse of the game goes through the guarded read (support/data_xml.cpp), which checks the text's
# nesting and UTF-8 before the recursive parser sees it. This lists each call of the parser's own entries
# (Parse, LoadFile, the stream operator) on a document, node or element named in a source file under the
# folder given, outside the guarded read, and fails when there is one. With --self-test it first checks
# that it finds such a call in a source written for the purpose, and none in the guarded read's form.
set -euo pipefail

# Prints the direct parses found in the folder given (only sources that name one of the parser's types can
# call it).
scan() {
    local root="$1"
    local file names name
    while IFS= read -r -d '' file; do
        case "$file" in */support/data_xml.cpp) continue ;; esac
        # A parse on a temporary document, or on one handed out by a node.
        grep -nHE 'TiXml(Document|Node|Element)[[:space:]]*(\([^)]*\)|\{[^}]*\})[[:space:]]*\.[[:space:]]*(Parse|LoadFile)[[:space:]]*\(|(GetDocument|ToDocument)[[:space:]]*\([[:space:]]*\)[[:space:]]*->[[:space:]]*(Parse|LoadFile)[[:space:]]*\(' "$file" || true
        # A parse on a variable, member or parameter declared with one of the parser's types.
        names="$(grep -oE 'TiXml(Document|Node|Element)[[:space:]]*[*&]*[[:space:]]*(const[[:space:]]+)?[*&]*[[:space:]]*[A-Za-z_][A-Za-z0-9_]*' "$file" |
            sed -E 's/.*[^A-Za-z0-9_]([A-Za-z_][A-Za-z0-9_]*)$/\1/' | sort -u || true)"
        names="$(echo "$names" | grep -vxE 'const|TiXmlDocument|TiXmlNode|TiXmlElement' | paste -sd'|' || true)"
        [ -n "$names" ] || continue
        grep -nHE "(^|[^A-Za-z0-9_])(${names})[[:space:]]*(\.|->)[[:space:]]*(Parse|LoadFile)[[:space:]]*\(|>>[[:space:]]*\*?[[:space:]]*(${names})([^A-Za-z0-9_]|$)" "$file" || true
    done < <(grep -rlZ --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.cc' 'TiXml' "$root" | sort -z)
}

self_test() {
    local work
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' RETURN
    mkdir -p "$work/bad" "$work/good/support"
    cat > "$work/bad/direct.cpp" <<'SRC'
bool Read(const std::string& text) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    return !document.Error();
}
bool ReadFile(TiXmlDocument* doc, std::istream& in) {
    in >> *doc;
    return doc->LoadFile("a.xml");
}
bool Temporary(const char* t) { return TiXmlDocument().Parse(t) != nullptr; }
SRC
    cat > "$work/good/support/data_xml.cpp" <<'SRC'
bool ParseXmlData(std::string_view bytes, TiXmlDocument& document) { document.Parse(bytes.data()); }
SRC
    cat > "$work/good/user.cpp" <<'SRC'
bool Read(const std::string& text) {
    TiXmlDocument document;
    CTranslateTable table;
    return ParseXmlData(text, "x", document) && table.LoadFile("x.xml");
}
SRC
    local found
    found="$(scan "$work/bad" | wc -l)"
    if [ "$found" -ne 4 ]; then
        echo "self-test: expected the 4 direct parses of the written source, found $found:" >&2
        scan "$work/bad" >&2
        return 1
    fi
    found="$(scan "$work/good")"
    if [ -n "$found" ]; then
        echo "self-test: the guarded read and a call of a class's own LoadFile were taken for direct parses:" >&2
        echo "$found" >&2
        return 1
    fi
}

if [ "${1:-}" = "--self-test" ]; then
    self_test
    shift
fi
found="$(scan "$1")"
if [ -n "$found" ]; then
    echo "XML parsed outside the guarded read (use ParseXmlData or LoadXmlData of support/data_xml.h):" >&2
    echo "$found" >&2
    exit 1
fi
