# help2man leaves the batch tool's own headings as plain lines and fills every
# paragraph: the headings become sections, and the example's command and CSV lines
# are shown as written (filled, its long CSV rows could not be adjusted).
s/^\(INPUT\|OUTPUT\|EXIT STATUS\|EXAMPLE\)$/.SH \1/
/^\.SH EXAMPLE$/,$ s/^\.IP$/.IP\n.nf/
