-- The import manager's texts by code, in Spanish and Basque: the wizard's captions, steps, checks and
-- questions, the processing's and the import's messages, and those of its error tree.
CREATE TABLE [IMPORTACION_MENSAJES] (
    [CODIGO] TEXT(30) NOT NULL PRIMARY KEY,
    [DES_CAS] MEMO,
    [DES_EUS] MEMO
);
