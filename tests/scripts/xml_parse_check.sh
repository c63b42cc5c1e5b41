#!/usr/bin/env bash
# Every XML parse of the game goes through the guarded read (support/data_xml.cpp), which checks the text's
# nesting and UTF-8 before the recursive parser sees it. This lists each call of the parser's own entries
# (Parse, LoadFile, the stream operator) in a source file under the folder given that names one of the
# parser's types, outside the guarded read, and fails when there is one. With --self-test it first checks
# that it finds such a call in a source written for the purpose, and none in the guarded read's form.
set -euo pipefail

# The reader of one source file: prints "file:line:text" for each direct parse. A call of Parse or LoadFile
# as a member is one unless its receiver is a name whose every declaration in the file names a type other
# than the parser's (not "auto"): on a name declared with a parser's type, by "auto" or nowhere in the file
# (a member, a global), and on any expression (a temporary, a call's result, "(*d)"), it counts. The
# stream operator counts into a name declared with a parser's type or by "auto".
read -r -d '' SCAN_AWK <<'AWK' || true
# Reads one source file; prints "file:line:text" for each direct parse (see xml_parse_check.sh).
function code_of(text,    out) {
    out = text
    gsub(/\\./, "", out)                 # escaped characters inside literals
    gsub(/"[^"]*"/, "\"\"", out)         # string literals
    gsub(/'[^']*'/, "''", out)           # character literals
    sub(/\/\/.*/, "", out)               # a line comment
    return out
}
function is_ident_char(c) { return c ~ /[A-Za-z0-9_]/ }
# Whether the receiver's declarations in the file all name a type of another library than the parser's.
function declared_elsewhere(name,    i, text, at, rest, before, seg, found, k) {
    found = 0
    for (i = 1; i <= n; ++i) {
        text = code[i]
        rest = text
        at = 0
        while (match(rest, "(^|[^A-Za-z0-9_])" name "[ \t]*([;=({,)]|\\[)")) {
            k = at + RSTART + (substr(rest, RSTART, 1) ~ /[A-Za-z0-9_]/ ? 0 : 1)
            before = substr(text, 1, k - 1)
            at += RSTART + RLENGTH - 1
            rest = substr(text, at + 1)
            # The declaration's own words: from the last '(', ',', ';' or '{' before the name.
            seg = before
            while (match(seg, /[(,;{]/))
                seg = substr(seg, RSTART + 1)
            sub(/^[ \t]+/, "", seg)
            sub(/[ \t]+$/, "", seg)
            # A type, then '*' or '&' marks: a declaration (or a product, which counts the same way).
            if (seg !~ /[A-Za-z_][A-Za-z0-9_:<>]*[ \t*&]*$/ || seg ~ /(^|[^A-Za-z0-9_])(return|else|case|delete|throw|new|goto|co_return)[ \t*&]*$/)
                continue
            if (seg ~ /[=.]|->|[+\-\/%|!?]/)
                continue
            if (seg ~ /TiXml/ || seg ~ /(^|[^A-Za-z0-9_])auto([^A-Za-z0-9_]|$)/)
                return 0
            found = 1
        }
    }
    return found
}
# Whether a name is declared with one of the parser's types, or by auto, anywhere in the file.
function declared_xml(name,    i, text, before, seg) {
    for (i = 1; i <= n; ++i) {
        text = code[i]
        if (!match(text, "(^|[^A-Za-z0-9_])" name "[ \t]*([;=({,)]|\\[)"))
            continue
        before = substr(text, 1, RSTART)
        seg = before
        while (match(seg, /[(,;{]/))
            seg = substr(seg, RSTART + 1)
        if (seg ~ /TiXml/ || seg ~ /(^|[^A-Za-z0-9_])auto([^A-Za-z0-9_]|$)/)
            return 1
    }
    return 0
}
{ raw[NR] = $0; code[NR] = code_of($0); n = NR }
END {
    for (i = 1; i <= n; ++i) {
        text = code[i]
        flagged = 0
        rest = text
        # Member calls of Parse or LoadFile.
        while (!flagged && match(rest, /(\.|->)[ \t]*(Parse|LoadFile)[ \t]*\(/)) {
            before = substr(rest, 1, RSTART - 1)
            rest = substr(rest, RSTART + RLENGTH)
            sub(/[ \t]+$/, "", before)
            last = substr(before, length(before), 1)
            if (!is_ident_char(last)) {
                flagged = 1 # on an expression: a temporary, a call's result, an element of a list
                break
            }
            match(before, /[A-Za-z_][A-Za-z0-9_]*$/)
            receiver = substr(before, RSTART)
            if (receiver ~ /^[0-9]/ || !declared_elsewhere(receiver))
                flagged = 1
        }
        # The stream operator into a document.
        rest = text
        while (!flagged && match(rest, />>[ \t]*\*?[ \t]*[A-Za-z_][A-Za-z0-9_]*/)) {
            word = substr(rest, RSTART, RLENGTH)
            rest = substr(rest, RSTART + RLENGTH)
            if (rest ~ /^[A-Za-z0-9_]/)
                continue
            # ">>" that closes two template argument lists is no operator.
            head = substr(text, 1, length(text) - length(rest) - length(word))
            gsub(/<<|->|<=|>=/, "", head)
            opened = gsub(/</, "<", head) - gsub(/>/, ">", head)
            if (opened >= 1)
                continue
            sub(/^>>[ \t]*\*?[ \t]*/, "", word)
            if (declared_xml(word))
                flagged = 1
        }
        if (flagged)
            print FILENAME ":" i ":" raw[i]
    }
}
AWK

# Prints the direct parses found in the folder given (only sources that name one of the parser's types can
# call it).
scan() {
    local root="$1"
    local file
    while IFS= read -r -d '' file; do
        case "$file" in */support/data_xml.cpp) continue ;; esac
        awk "$SCAN_AWK" "$file"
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
bool Made(const char* t) {
    auto* d = new TiXmlDocument;
    d->Parse(t);
    auto u = std::make_unique<TiXmlDocument>();
    u->LoadFile("b.xml");
    std::unique_ptr<TiXmlDocument> p(new TiXmlDocument);
    p -> Parse(t);
    (*d).Parse(t);
    const TiXmlElement* e = p->RootElement();
    const_cast<TiXmlDocument*>(e->GetDocument())->Parse(t);
    // A member declared in a header: its type is not seen here.
    return doc_.Parse(t, nullptr, TIXML_ENCODING_UTF8) != nullptr;
}
SRC
    cat > "$work/good/support/data_xml.cpp" <<'SRC'
bool ParseXmlData(std::string_view bytes, TiXmlDocument& document) { document.Parse(bytes.data()); }
SRC
    cat > "$work/good/user.cpp" <<'SRC'
bool Read(const std::string& text) {
    TiXmlDocument document;
    CTranslateTable table;
    // Not a parse: document.Parse(text) in a comment, nor "d->Parse(" in a text.
    Log("d->Parse(");
    return ParseXmlData(text, "x", document) && table.LoadFile("x.xml");
}
bool Script(CScriptParser& parser, const std::vector<std::unique_ptr<TiXmlNode>>& nodes, int shift) {
    uint32_t bits = nodes.size() >> 8;
    bits = bits >> shift;
    RScript::Parse(this, nullptr, "x.res");
    return Parse("x") && parser.Parse("x");
}
SRC
    local found
    found="$(scan "$work/bad" | wc -l)"
    if [ "$found" -ne 10 ]; then
        echo "self-test: expected the 10 direct parses of the written source, found $found:" >&2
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
