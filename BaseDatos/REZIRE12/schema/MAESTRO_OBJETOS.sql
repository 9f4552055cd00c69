-- The objects of the error catalogue, with their descriptions.
CREATE TABLE [MAESTRO_OBJETOS] (
    [OBJETO] TEXT(50) NOT NULL PRIMARY KEY,
    [DES_CAS] TEXT(255),
    [DES_EUS] TEXT(255),
    [ORDEN] LONG
);
