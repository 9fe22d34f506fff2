// Whether a text is an XML 1.0 (fifth edition) element name. The country list
// file names each country's element after its English name with blanks turned
// into underscores, so every English name must pass this test.
const START = ':A-Z_a-z\\u00C0-\\u00D6\\u00D8-\\u00F6\\u00F8-\\u02FF\\u0370-\\u037D\\u037F-\\u1FFF'
  + '\\u200C-\\u200D\\u2070-\\u218F\\u2C00-\\u2FEF\\u3001-\\uD7FF\\uF900-\\uFDCF\\uFDF0-\\uFFFD'
  + '\\u{10000}-\\u{EFFFF}';
const REST = `${START}\\-.0-9\\u00B7\\u0300-\\u036F\\u203F-\\u2040`;
const NAME = new RegExp(`^[${START}][${REST}]*$`, 'u');

export function isXmlName(text) {
  return NAME.test(text);
}

export function countryElementName(englishName) {
  return englishName.replaceAll(' ', '_');
}
