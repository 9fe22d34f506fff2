-- Creates the reference database on first start. Run with no database selected.
CREATE DATABASE IF NOT EXISTS tessarandb CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
USE tessarandb;

-- One row per country, with its currency. MinimumWageInDay: the statutory working
-- hours of a day used to turn a monthly wage into an hourly one; MinimumWageType: how
-- the law sets the minimum wage (0 per month, 1 per hour, 2 per day). Both are shown
-- in the country list and written by the developer only.
CREATE TABLE tblcurrency (
  ID VARCHAR(40) CHARACTER SET ascii NOT NULL,
  Currency_International VARCHAR(255),
  CurrencyShrt_International VARCHAR(255),
  LetterCode VARCHAR(3),
  NumericCode INT,
  CountryName_National VARCHAR(255),
  CountryName_International VARCHAR(255),
  NationalLanguage_National VARCHAR(255),
  NationalLanguage_International VARCHAR(255),
  Currency_National VARCHAR(255),
  CurrencyShrt_National VARCHAR(255),
  FlagIcon MEDIUMBLOB,
  MinimumWageInDay INT,
  MinimumWageType INT,
  PRIMARY KEY (ID),
  KEY ix_currency_letter (LetterCode),
  KEY ix_currency_numeric (NumericCode),
  -- Currencies are looked up by any of their names.
  KEY ix_currency_name (Currency_International),
  KEY ix_currency_short_name (CurrencyShrt_International),
  KEY ix_currency_national_name (Currency_National),
  KEY ix_currency_national_short_name (CurrencyShrt_National)
) ENGINE=InnoDB;

-- One row per currency pair and day: FromNumberUnits of FromCurrency buy
-- ToNumberUnits of ToCurrency.
CREATE TABLE tblexchangerate (
  id VARCHAR(38) CHARACTER SET ascii NOT NULL,
  FromCurrency INT,
  ToCurrency INT,
  FromNumberUnits DECIMAL(19,4),
  ToNumberUnits DECIMAL(19,4),
  DayDate DATE,
  Source VARCHAR(20),
  DateEdit DATETIME,
  PRIMARY KEY (id),
  -- Covers the reads of a pair's rates by day, so they never visit the table rows.
  KEY ix_rate_pair_day (FromCurrency, ToCurrency, DayDate, FromNumberUnits, ToNumberUnits)
) ENGINE=InnoDB;

-- Refinancing rate. InProcent: 1 when mvalue is a percentage (the rule), 0 for a factor.
CREATE TABLE tblfederalfundsrate (
  id VARCHAR(38) CHARACTER SET ascii NOT NULL,
  mvalue DECIMAL(19,4),
  InProcent TINYINT NOT NULL DEFAULT 1,
  DayDate DATE,
  RefCountry VARCHAR(40) CHARACTER SET ascii,
  DateEdit DATETIME,
  Source VARCHAR(20),
  PRIMARY KEY (id),
  KEY ix_ffr_country_day (RefCountry, DayDate)
) ENGINE=InnoDB;

-- Inflation index, with InProcent as above.
CREATE TABLE tblinflationindex (
  id VARCHAR(38) CHARACTER SET ascii NOT NULL,
  mvalue DECIMAL(19,4),
  InProcent TINYINT NOT NULL DEFAULT 1,
  DayDate DATE,
  RefCountry VARCHAR(40) CHARACTER SET ascii,
  DateEdit DATETIME,
  Source VARCHAR(20),
  PRIMARY KEY (id),
  KEY ix_inflation_country_day (RefCountry, DayDate)
) ENGINE=InnoDB;

-- Minimum wage per month (mValue) and per hour (mValueInDay). mType: 0 when the
-- amounts are in the country's own currency, 1 when in another one.
CREATE TABLE tblminimumwage (
  id VARCHAR(38) CHARACTER SET ascii NOT NULL,
  RefCountry VARCHAR(40) CHARACTER SET ascii,
  DayDate DATE,
  mValue DECIMAL(19,4),
  mValueInDay DECIMAL(19,4),
  mType TINYINT NOT NULL DEFAULT 0,
  DateEdit DATETIME,
  Source VARCHAR(20),
  PRIMARY KEY (id),
  KEY ix_wage_country_day (RefCountry, DayDate)
) ENGINE=InnoDB;

-- VAT rates of a country, several per country, undated.
CREATE TABLE tblvat (
  id VARCHAR(38) CHARACTER SET ascii NOT NULL,
  mvalue DECIMAL(19,4),
  Description VARCHAR(255),
  RefCountry VARCHAR(40) CHARACTER SET ascii,
  DateEdit DATETIME,
  Source VARCHAR(20),
  PRIMARY KEY (id),
  KEY ix_vat_country_value (RefCountry, mvalue)
) ENGINE=InnoDB;
