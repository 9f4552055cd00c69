-- The messages of the print-composition library by code, in Spanish and Basque; "%1" and "%2" take
-- the names a message is about.
CREATE TABLE [MI_MENSAJES_PROIMP] (
    [CODIGO] TEXT(10) NOT NULL PRIMARY KEY,
    [DES_CAS] TEXT(255),
    [DES_EUS] TEXT(255)
);
