#!/usr/bin/python3
"""Dumps an .xlsx (openpyxl) or .ods (odfpy) workbook, read without the
office engine, one line a cell:
  S <name>                                  a sheet
  C <row> <col> <n|t> <value> <format> <merged> <link>
for every cell with a value, a link or the top left of a merged range.
Numbers print as %.10g; the format is the number format without a locale
prefix ("#,##0", "General"); links read "#Sheet.A1"."""
import re
import sys


def out(*fields):
    print("\t".join(str(f) for f in fields))


def plain_format(code):
    return re.sub(r"^\[\$-[0-9A-Fa-f]+\]", "", code or "General")


def plain_link(href):
    m = re.match(r"^#'(.*)'\.([A-Z]+[0-9]+)$", href or "")
    return "#%s.%s" % (m.group(1), m.group(2)) if m else (href or "")


def number(v):
    return "%.10g" % v


def dump_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        out("S", sheet.title)
        merged = {(r.min_row, r.min_col) for r in sheet.merged_cells.ranges}
        for row in sheet.iter_rows():
            for c in row:
                if type(c).__name__ == "MergedCell":
                    continue
                link = ""
                if c.hyperlink is not None:
                    where = c.hyperlink.location or ""
                    m = re.match(r"^'?(.*?)'?!([A-Z]+[0-9]+)$", where)
                    link = "#%s.%s" % (m.group(1), m.group(2)) if m else (c.hyperlink.target or where)
                v = c.value
                top_left = (c.row, c.column) in merged
                if v is None and not link and not top_left:
                    continue
                if isinstance(v, (int, float)) and not isinstance(v, bool):
                    out("C", c.row, c.column, "n", number(v), plain_format(c.number_format), int(top_left), link)
                else:
                    out("C", c.row, c.column, "t", "" if v is None else v, "", int(top_left), link)


def dump_ods(path):
    from odf import opendocument, table, text, number as num, style
    from odf.namespaces import TABLENS, OFFICENS, XLINKNS, STYLENS, NUMBERNS
    doc = opendocument.load(path)
    # Cell style name -> number format code of its data style.
    data_styles = {}
    for holder in (doc.automaticstyles, doc.styles):
        for ns in holder.getElementsByType(num.NumberStyle):
            n = ns.getElementsByType(num.Number)
            code = "General"
            if n:
                grouping = n[0].getAttrNS(NUMBERNS, "grouping") == "true"
                places = int(n[0].getAttrNS(NUMBERNS, "decimal-places") or 0)
                code = ("#,##0" if grouping else "0") + ("." + "0" * places if places else "")
            data_styles[ns.getAttrNS(STYLENS, "name")] = code
    cell_formats = {}
    for holder in (doc.automaticstyles, doc.styles):
        for st in holder.getElementsByType(style.Style):
            ds = st.getAttrNS(STYLENS, "data-style-name")
            if ds:
                cell_formats[st.getAttrNS(STYLENS, "name")] = data_styles.get(ds, "General")

    def text_of(node):
        parts = []
        for ch in node.childNodes:
            if ch.nodeType == ch.TEXT_NODE:
                parts.append(str(ch.data))
            elif ch.qname[1] == "s":
                parts.append(" " * int(ch.getAttrNS(text.TEXTNS, "c") or 1))
            else:
                parts.append(text_of(ch))
        return "".join(parts)

    def link_of(node):
        for a in node.getElementsByType(text.A):
            return plain_link(a.getAttrNS(XLINKNS, "href"))
        return ""

    def rows_of(node):
        for ch in node.childNodes:
            if ch.qname == (TABLENS, "table-row"):
                yield ch
            elif ch.qname[0] == TABLENS and ch.qname[1] in ("table-rows", "table-header-rows", "table-row-group"):
                yield from rows_of(ch)

    for sheet in doc.spreadsheet.getElementsByType(table.Table):
        out("S", sheet.getAttrNS(TABLENS, "name"))
        r = 0
        for row in rows_of(sheet):
            repeat_rows = int(row.getAttrNS(TABLENS, "number-rows-repeated") or 1)
            for _ in range(min(repeat_rows, 1)):
                c = 0
                for cell in row.childNodes:
                    if cell.qname[0] != TABLENS:
                        continue
                    repeat = int(cell.getAttrNS(TABLENS, "number-columns-repeated") or 1)
                    covered = cell.qname[1] == "covered-table-cell"
                    top_left = not covered and (
                        int(cell.getAttrNS(TABLENS, "number-columns-spanned") or 1) > 1
                        or int(cell.getAttrNS(TABLENS, "number-rows-spanned") or 1) > 1)
                    kind = cell.getAttrNS(OFFICENS, "value-type")
                    paragraphs = cell.getElementsByType(text.P)
                    shown = "\n".join(text_of(p) for p in paragraphs)
                    link = link_of(cell)
                    if not covered and (kind or link or top_left):
                        for k in range(repeat if kind or link else 1):
                            if kind == "float":
                                fmt = cell_formats.get(cell.getAttrNS(TABLENS, "style-name"), "General")
                                out("C", r + 1, c + k + 1, "n", number(float(cell.getAttrNS(OFFICENS, "value"))),
                                    fmt, int(top_left), link)
                            else:
                                out("C", r + 1, c + k + 1, "t", shown, "", int(top_left), link)
                    c += repeat
            r += repeat_rows


if __name__ == "__main__":
    path = sys.argv[1]
    (dump_xlsx if path.endswith(".xlsx") else dump_ods)(path)
