# Turns the Markdown of "keltra reference" into man page text: headings,
# paragraphs, bullet lists, tables (for tbl) and `code`. Only what the
# reference uses.
function text(s,    out, code) {
    gsub(/\\/, "\\e", s)
    gsub(/-/, "\\-", s)
    out = ""
    # `code` becomes bold; the backticks go.
    while (match(s, /`[^`]*`/)) {
        code = substr(s, RSTART + 1, RLENGTH - 2)
        out = out substr(s, 1, RSTART - 1) "\\fB" code "\\fR"
        s = substr(s, RSTART + RLENGTH)
    }
    out = out s
    if (out ~ /^[.']/) out = "\\&" out
    return out
}
function cells(line,    n, i, parts, row) {
    sub(/^\| */, "", line); sub(/ *\|$/, "", line)
    n = split(line, parts, / *\| */)
    row = ""
    # The last column is a text block, so that long cells wrap.
    for (i = 1; i < n; i++) row = row text(parts[i]) "\t"
    return row "T{\n" text(parts[n]) "\nT}"
}
function endtable() { if (intable) { print ".TE"; intable = 0 } }

BEGIN { intable = 0; header = "" }
/^\|/ {
    if (!intable && header == "") { header = $0; next }
    if (!intable) {                          # the separator row under the header
        n = split(header, h, "|") - 2
        spec = ""
        for (i = 1; i < n; i++) spec = spec "l "
        spec = spec "lx"
        print ".TS"; print "tab(\t);"; print spec "."
        print cells(header); print "_"
        intable = 1; header = ""; next
    }
    print cells($0); next
}
{ endtable() }
/^# /  { print ".SH \"" toupper(text(substr($0, 3))) "\""; next }
/^## / { print ".SS \"" text(substr($0, 4)) "\""; next }
/^$/   { print ".PP"; next }
/^- /  { print ".IP \\(bu 2"; print text(substr($0, 3)); next }
       { sub(/^ +/, ""); print text($0) }
END { endtable() }
