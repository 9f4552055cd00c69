-- The declaration types: "N" normal, "S" substitutive.
CREATE TABLE [LISTA_TIPO_DEC] (
    [TIPO] TEXT(1) NOT NULL PRIMARY KEY,
    [DESC_C] TEXT(50),
    [DESC_E] TEXT(50)
);
