-- The periods with their texts, mirrored from the reference database for the views.
CREATE TABLE [PERIODOS] (
    [CODIGO] TEXT(2) NOT NULL PRIMARY KEY,
    [DES_CAS] TEXT(50),
    [DES_EUS] TEXT(50),
    [ORDEN] LONG
);
