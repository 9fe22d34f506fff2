// CLDR lookups that follow CLDR's own inheritance: a locale's value, else its
// parent's (explicit parent locale or the locale with its last subtag cut),
// ending at the root locale "und".
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';

const require = createRequire(import.meta.url);
const packageDir = (name) => dirname(require.resolve(`${name}/package.json`));
const readJson = (path) => JSON.parse(readFileSync(path, 'utf8'));

export const ROOT_LOCALE = 'und';

const supplemental = (file) =>
  readJson(join(packageDir('cldr-core'), 'supplemental', file)).supplemental;

export const territoryInfo = supplemental('territoryInfo.json').territoryInfo;
export const currencyRegions = supplemental('currencyData.json').currencyData.region;
export const likelySubtags = supplemental('likelySubtags.json').likelySubtags;
const parentLocales = supplemental('parentLocales.json').parentLocales.parentLocale;

export function packageVersion(name) {
  return readJson(join(packageDir(name), 'package.json')).version;
}

function parentOf(locale) {
  if (parentLocales[locale]) return parentLocales[locale];
  const cut = locale.lastIndexOf('-');
  return cut > 0 ? locale.slice(0, cut) : ROOT_LOCALE;
}

export function localeChain(locale) {
  const chain = [];
  for (let l = locale; l !== ROOT_LOCALE; l = parentOf(l)) chain.push(l);
  chain.push(ROOT_LOCALE);
  return chain;
}

// One kind of locale data (for example the territory names) of every locale,
// loaded on first use.
function localeTable(packageName, file, pick) {
  const base = join(packageDir(packageName), 'main');
  const cache = new Map();
  return (locale) => {
    if (!cache.has(locale)) {
      const path = join(base, locale, file);
      cache.set(locale, existsSync(path) ? pick(readJson(path).main[locale]) : null);
    }
    return cache.get(locale);
  };
}

const territories = localeTable('cldr-localenames-full', 'territories.json',
  (m) => m.localeDisplayNames.territories);
const languages = localeTable('cldr-localenames-full', 'languages.json',
  (m) => m.localeDisplayNames.languages);
const currencies = localeTable('cldr-numbers-full', 'currencies.json',
  (m) => m.numbers.currencies);
const contextTransforms = localeTable('cldr-misc-full', 'contextTransforms.json',
  (m) => m.contextTransforms);

export function hasLocale(locale) {
  return territories(locale) !== null;
}

// The first value along the locale's chain; `withRoot` false leaves out the
// root locale, whose names are bare codes rather than words of the language.
function inherited(table, locale, get, withRoot) {
  for (const l of localeChain(locale)) {
    if (l === ROOT_LOCALE && !withRoot) break;
    const data = table(l);
    const value = data ? get(data) : undefined;
    if (value !== undefined) return value;
  }
  return undefined;
}

export const territoryName = (locale, key) =>
  inherited(territories, locale, (t) => t[key], false);
export const languageName = (locale, code) =>
  inherited(languages, locale, (t) => t[code], false);
export const currencyName = (locale, code) =>
  inherited(currencies, locale, (t) => t[code]?.displayName, false);
// Symbols do inherit from the root locale, which holds the shared ones (€, £).
// A currency with no symbol, or with one that shows nothing (the escudo of
// Cape Verde is a zero-width space standing for its sign), is written by its
// code, as CLDR does for a missing symbol.
export function currencySymbol(locale, code) {
  const symbol = inherited(currencies, locale, (t) => t[code]?.symbol, true);
  return symbol !== undefined && /[^\s\p{Cf}]/u.test(symbol) ? symbol : code;
}

// How a locale writes a kind of name (`languages`, `currencyName`) at the start
// of an item of a list or menu: capitalised or as inside a sentence.
export function inListCapitalised(locale, kind) {
  return inherited(contextTransforms, locale, (t) => t[kind]?.uiListOrMenu, false)
    === 'titlecase-firstword';
}
