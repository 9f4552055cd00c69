-- The street-type abbreviations, with their Spanish and Basque texts.
CREATE TABLE [LISTA_SIGLAS] (
    [CODIGO] TEXT(2) NOT NULL PRIMARY KEY,
    [TXT_CAS] TEXT(100),
    [TXT_EUS] TEXT(100)
);
