// MariaDB literals for the generated INSERT statements.
const ESCAPES = { '\0': '\\0', '\n': '\\n', '\r': '\\r', '\x1a': '\\Z', '\\': '\\\\', "'": "\\'", '"': '\\"' };

export function sqlText(text) {
  return `'${text.replace(/[\0\n\r\x1a\\'"]/g, (c) => ESCAPES[c])}'`;
}

export function sqlInteger(value) {
  return value === null ? 'NULL' : String(value);
}

export function sqlBytes(bytes) {
  return `X'${Buffer.from(bytes).toString('hex').toUpperCase()}'`;
}
