-- The member states, mirrored from the reference database for the views.
CREATE TABLE [PAISES] (
    [CODIGO] TEXT(2) NOT NULL PRIMARY KEY,
    [TXT_CAS] TEXT(50),
    [TXT_EUS] TEXT(50)
);
