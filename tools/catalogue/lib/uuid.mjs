// Name-based (version 5) UUIDs, so that each country keeps its identifier
// whenever the catalogue is generated again.
import { createHash } from 'node:crypto';

export function uuidV5(namespace, name) {
  const hash = createHash('sha1')
    .update(Buffer.from(namespace.replaceAll('-', ''), 'hex'))
    .update(Buffer.from(name, 'utf8'))
    .digest();
  hash[6] = (hash[6] & 0x0f) | 0x50;
  hash[8] = (hash[8] & 0x3f) | 0x80;
  const hex = hash.subarray(0, 16).toString('hex');
  return [hex.slice(0, 8), hex.slice(8, 12), hex.slice(12, 16), hex.slice(16, 20), hex.slice(20)].join('-');
}

// The record identifier form: braces, upper-case digits, 38 characters.
export function registryForm(uuid) {
  return `{${uuid.toUpperCase()}}`;
}
