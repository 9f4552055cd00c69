-- The declaration-file viewer's messages: captions and texts by code, in Spanish and Basque.
CREATE TABLE [VISOR_MENSAJES] (
    [TAG] TEXT(30) NOT NULL PRIMARY KEY,
    [DES_CAS] MEMO,
    [DES_EUS] MEMO
);
