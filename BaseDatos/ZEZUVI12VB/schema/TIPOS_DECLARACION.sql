-- The declaration types ("N" normal, "S" substitutive) with their texts, for the views.
CREATE TABLE [TIPOS_DECLARACION] (
    [TIPO] TEXT(1) NOT NULL PRIMARY KEY,
    [TXT_CAS] TEXT(50),
    [TXT_EUS] TEXT(50)
);
