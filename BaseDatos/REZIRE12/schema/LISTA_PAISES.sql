-- The other member states, by the code of their VAT numbers, with their Spanish and Basque texts.
CREATE TABLE [LISTA_PAISES] (
    [CODIGO] TEXT(2) NOT NULL PRIMARY KEY,
    [TXT_CAS] TEXT(100),
    [TXT_EUS] TEXT(100)
);
