# help2man leaves the batch tool's own headings as plain lines and fills every
# paragraph: the headings become sections, and in the examples the commands and CSV
# lines are shown as written (a command's continuation line indented under it), the
# sentences between them filled. The examples are not indented further, so that the
# long CSV rows fit in 80 columns.
s/^\(INPUT\|OUTPUT\|EXIT STATUS\|EXAMPLES\)$/.SH \1/
/^\.SH EXAMPLES$/,$ {
  /^\.HP$/ {
    N
    s/^\.HP\n/\\ \\ /
  }
  /^\.IP$/ {
    N
    s/^\.IP\n\(vapomir\\-batch\|date,\|[0-9]\|completed\)/.fi\n.PP\n.nf\n\1/
    s/^\.IP\n/.fi\n.PP\n/
  }
}
# A negative number (a range's -20.0) is not an option: no bold.
s/\\fB\\-\([0-9][0-9.]*\)\\fR/\\-\1/g
# The degree sign as troff's own glyph, whatever the reader's character set.
s/°/\\(de/g
