// The choices that turn the source data into one catalogue row per country.
import {
  currencyName, currencyRegions, currencySymbol, hasLocale, inListCapitalised,
  languageName, likelySubtags, territoryInfo, territoryName,
} from './cldr.mjs';
import { countryElementName, isXmlName } from './xmlName.mjs';

// Currencies are taken as in force on this day, so that a later run over the
// same data gives the same file; move it forward when the data is refreshed.
export const CURRENCIES_IN_FORCE_ON = '2026-12-01';

const ENGLISH = 'en';
const OFFICIAL = new Set(['official', 'de_facto_official']);

// CLDR's English name; where it cannot name an XML element (the country list
// file needs that) CLDR's short or variant form is taken, and "&" is written
// "and" as in the ISO names.
export function englishCountryName(alpha2) {
  const forms = ['', '-alt-short', '-alt-variant']
    .map((alt) => territoryName(ENGLISH, alpha2 + alt))
    .filter((name) => name !== undefined)
    .map((name) => name.replaceAll(' & ', ' and '));
  const name = forms.find((n) => isXmlName(countryElementName(n)));
  if (name === undefined) throw new Error(`no English name of ${alpha2} can name an XML element`);
  return name;
}

// The country's current currency: among the legal tenders CLDR has in force,
// the country's own (ISO 4217 codes of a national currency begin with the
// country code), else the first CLDR lists. Null when there is none.
export function currentCurrency(alpha2) {
  const inForce = (currencyRegions[alpha2] ?? [])
    .map((entry) => Object.entries(entry)[0])
    .filter(([, d]) => d._tender !== 'false'
      && (d._from ?? '') <= CURRENCIES_IN_FORCE_ON
      && (d._to ?? '9999') >= CURRENCIES_IN_FORCE_ON)
    .map(([code]) => code);
  return inForce.find((code) => code.startsWith(alpha2)) ?? inForce[0] ?? null;
}

const baseLanguage = (tag) => tag.split('_')[0];
const scriptOf = (tag) => tag.split('_')[1] ?? null;

// Official languages first, most spoken first; then the others. CLDR's likely
// language of the region goes first when it is one of the official ones.
function languageCandidates(alpha2) {
  const population = territoryInfo[alpha2]?.languagePopulation ?? {};
  const byUse = (a, b) => b.percent - a.percent
    || Number(scriptOf(a.tag) !== null) - Number(scriptOf(b.tag) !== null)
    || a.tag.localeCompare(b.tag);
  const all = Object.entries(population)
    .filter(([tag]) => tag !== 'und')
    .map(([tag, d]) => ({ tag, official: OFFICIAL.has(d._officialStatus), percent: Number(d._populationPercent) }));
  const official = all.filter((l) => l.official).sort(byUse);
  const others = all.filter((l) => !l.official).sort(byUse);
  const likely = likelySubtags[`und-${alpha2}`];
  if (likely) {
    const [lang, script] = likely.split('-');
    const match = official.find((l) => baseLanguage(l.tag) === lang && scriptOf(l.tag) === script)
      ?? official.find((l) => baseLanguage(l.tag) === lang && scriptOf(l.tag) === null);
    if (match) official.unshift(...official.splice(official.indexOf(match), 1));
  }
  return [...official, ...others].map((l) => l.tag);
}

// The locale whose words a language tag of the country uses: with the region
// when CLDR has such a locale (de-AT, pt-MZ), else the language alone.
function localeOf(tag, alpha2) {
  const language = tag.replace('_', '-');
  return [`${language}-${alpha2}`, language].find(hasLocale) ?? null;
}

// The national language: the first candidate for which CLDR has the country's
// name, the language's own name and, where the country has a currency, the
// currency's name; English when none has them.
export function nationalLanguage(alpha2, currency) {
  for (const tag of [...languageCandidates(alpha2), ENGLISH]) {
    const locale = localeOf(tag, alpha2);
    const language = baseLanguage(tag);
    if (locale && territoryName(locale, alpha2) && languageName(locale, language)
      && (currency === null || currencyName(locale, currency))) {
      return { locale, language };
    }
  }
  throw new Error(`no national language of ${alpha2} has CLDR names`);
}

// CLDR gives names as written inside a sentence ("российский рубль"); the
// catalogue shows them as items of a list, capitalised where the locale's
// context rules say so ("Российский рубль", but French keeps "euro").
function asListItem(text, locale, kind) {
  if (!inListCapitalised(locale, kind)) return text;
  const first = String.fromCodePoint(text.codePointAt(0));
  return first.toLocaleUpperCase(locale) + text.slice(first.length);
}

export function catalogueEntry(country, numericCodes) {
  const alpha2 = country.alpha_2;
  const currency = currentCurrency(alpha2);
  const { locale, language } = nationalLanguage(alpha2, currency);
  const englishName = englishCountryName(alpha2);
  const entry = {
    alpha2,
    countryInternational: englishName,
    countryNational: language === ENGLISH ? englishName : territoryName(locale, alpha2),
    languageInternational: languageName(ENGLISH, language),
    languageNational: asListItem(languageName(locale, language), locale, 'languages'),
    letterCode: '',
    numericCode: null,
    currencyInternational: '',
    currencyShortInternational: '',
    currencyNational: '',
    currencyShortNational: '',
  };
  if (currency === null) return entry;
  if (!numericCodes.has(currency)) throw new Error(`no ISO 4217 numeric code for ${currency}`);
  return {
    ...entry,
    letterCode: currency,
    numericCode: numericCodes.get(currency),
    currencyInternational: currencyName(ENGLISH, currency),
    currencyShortInternational: currencySymbol(ENGLISH, currency),
    currencyNational: asListItem(currencyName(locale, currency), locale, 'currencyName'),
    currencyShortNational: currencySymbol(locale, currency),
  };
}
