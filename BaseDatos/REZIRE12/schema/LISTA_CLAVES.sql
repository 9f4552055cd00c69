-- The operation keys, with their Spanish and Basque texts.
CREATE TABLE [LISTA_CLAVES] (
    [CODIGO] TEXT(1) NOT NULL PRIMARY KEY,
    [TXT_CAS] TEXT(150),
    [TXT_EUS] TEXT(150)
);
