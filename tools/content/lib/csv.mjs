// Comma-separated tables: a cell is quoted when it holds a comma, a quote or a
// line break; quotes inside are doubled. Lines end with a line feed.
export function csvCell(value) {
  const text = String(value ?? '');
  return /[",\n\r]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

export function csvTable(rows) {
  return rows.map((row) => row.map(csvCell).join(',')).join('\n') + '\n';
}
