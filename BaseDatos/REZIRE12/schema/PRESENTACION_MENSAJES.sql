-- The presentation manager's messages: captions, tooltips, titles and texts by code, in Spanish and Basque.
CREATE TABLE [PRESENTACION_MENSAJES] (
    [CODIGO] TEXT(30) NOT NULL PRIMARY KEY,
    [DES_CAS] MEMO,
    [DES_EUS] MEMO
);
