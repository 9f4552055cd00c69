-- The municipalities of the home province (48), numbered by CONTADOR; CODIGO_MUNICIPIO is the
-- municipality's code within its province.
CREATE TABLE [LISTA_MUNICIPIOS] (
    [CONTADOR] LONG NOT NULL PRIMARY KEY,
    [COD_PROVINCIA] TEXT(2),
    [CODIGO_MUNICIPIO] TEXT(3),
    [TXT_CAS] TEXT(100),
    [TXT_EUS] TEXT(100)
);
