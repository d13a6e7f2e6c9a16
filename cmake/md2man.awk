# Turns the Markdown of "keltra reference" into man page text: headings,
# paragraphs, bullet lists, tables and `code`. Only what the reference uses.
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
# Splits a table row into cell[1..n]; returns n.
function split_row(line, cell) {
    sub(/^\| */, "", line); sub(/ *\|$/, "", line)
    return split(line, cell, / *\| */)
}
# A table of short cells becomes lines with tab stops at its columns'
# widths (no tbl: it warns about long tables on some widths). One with
# long cells becomes a tagged list: the other cells as the tag, the last
# cell as the text.
function flush_table(    r, i, n, cell, long, width, stops, at, row) {
    if (!rows) return
    long = 0
    for (r = 1; r <= rows; r++) {
        n = split_row(table[r], cell)
        for (i = 1; i <= n; i++) {
            if (length(cell[i]) > 30) long = 1
            if (length(cell[i]) > width[i]) width[i] = length(cell[i])
        }
    }
    if (long) {
        for (r = 2; r <= rows; r++) {
            n = split_row(table[r], cell)
            row = ""
            for (i = 1; i < n; i++) row = row (i > 1 ? "  " : "") text(cell[i])
            print ".TP"; print row; print text(cell[n])
        }
    } else {
        stops = ""; at = 0
        for (i = 1; i < n; i++) { at += width[i] + 3; stops = stops " " at "n" }
        print ".PP"; print ".nf"; print ".ta" stops
        for (r = 1; r <= rows; r++) {
            n = split_row(table[r], cell)
            row = ""
            for (i = 1; i <= n; i++) row = row (i > 1 ? "\t" : "") text(cell[i])
            print (r == 1 ? "\\fI" row "\\fR" : row)
        }
        print ".fi"
    }
    rows = 0
}

BEGIN { rows = 0 }
/^\|/ {
    if (rows == 1 && $0 ~ /^[|:\- ]+$/) next   # the separator under the header
    table[++rows] = $0
    next
}
{ flush_table() }
/^# /  { print ".SH \"" toupper(text(substr($0, 3))) "\""; next }
/^## / { print ".SS \"" text(substr($0, 4)) "\""; next }
/^$/   { print ".PP"; next }
/^- /  { print ".IP \\(bu 2"; print text(substr($0, 3)); next }
       { sub(/^ +/, ""); print text($0) }
END { flush_table() }
