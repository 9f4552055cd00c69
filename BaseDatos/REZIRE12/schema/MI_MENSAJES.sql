-- The print module's messages by code and type: "MEN" for progress texts and messages, and for the
-- findings of the errors file their kind, "GRV" (error), "AVI" (warning) or "MEN"; Spanish and Basque.
CREATE TABLE [MI_MENSAJES] (
    [CODIGO] TEXT(10) NOT NULL,
    [TIPO] TEXT(3) NOT NULL,
    [DES_CAS] MEMO,
    [DES_EUS] MEMO,
    CONSTRAINT [PK_MI_MENSAJES] PRIMARY KEY ([TIPO], [CODIGO])
);
