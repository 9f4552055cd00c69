-- The documents that the print-composition library composes, with their Spanish and Basque names.
CREATE TABLE [MI_DEFIMP_DOCUMENTOS] (
    [DOCUMENTO] TEXT(20) NOT NULL PRIMARY KEY,
    [DES_CAS] TEXT(255),
    [DES_EUS] TEXT(255)
);
