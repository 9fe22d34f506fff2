// ISO 3166-1 countries and ISO 4217 numeric codes from Debian's iso-codes.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const ISO_CODES_DIR = '/usr/share/iso-codes/json';

const readJson = (file) => JSON.parse(readFileSync(join(ISO_CODES_DIR, file), 'utf8'));

// Codes that ISO 4217 assigned after the iso-codes release in use: the
// Zimbabwe Gold (2024) and the Caribbean guilder of Curacao and Sint Maarten
// (2025, taking over the numeric code of the Netherlands Antillean guilder).
const LATER_NUMERIC_CODES = { ZWG: 924, XCG: 532 };

export function isoCodesVersion() {
  return execFileSync('dpkg-query', ['-W', '-f=${Version}', 'iso-codes'], { encoding: 'utf8' });
}

export function countries() {
  return readJson('iso_3166-1.json')['3166-1'];
}

export function currencyNumericCodes() {
  const codes = new Map(readJson('iso_4217.json')['4217'].map((c) => [c.alpha_3, Number(c.numeric)]));
  for (const [code, numeric] of Object.entries(LATER_NUMERIC_CODES)) {
    if (codes.has(code) && codes.get(code) !== numeric) {
      throw new Error(`iso-codes gives ${code} the numeric code ${codes.get(code)}, not ${numeric}`);
    }
    codes.set(code, numeric);
  }
  return codes;
}
