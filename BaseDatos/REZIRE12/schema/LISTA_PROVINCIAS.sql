-- The provinces, coded 01 to 52 without gaps (the province rules walk the codes from 1 to the count), with their Spanish and Basque texts.
CREATE TABLE [LISTA_PROVINCIAS] (
    [CODIGO] TEXT(2) NOT NULL PRIMARY KEY,
    [TXT_CAS] TEXT(100),
    [TXT_EUS] TEXT(100)
);
