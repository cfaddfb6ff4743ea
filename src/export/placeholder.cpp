// Replaced by the spreadsheet outputs.
