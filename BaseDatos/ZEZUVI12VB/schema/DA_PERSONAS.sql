-- The persons of the attached documents (contributors, appellants, representatives), one row per NIF.
CREATE TABLE [DA_PERSONAS] (
    [NIF] TEXT(9) NOT NULL PRIMARY KEY,
    [NOMBRE] TEXT(60),
    [VIA] TEXT(50),
    [NUMERO] TEXT(5),
    [PISO] TEXT(5),
    [ESCALERA] TEXT(3),
    [PUERTA] TEXT(3),
    [CPO] TEXT(5),
    [MUNICIPIO] TEXT(40),
    [PROVINCIA] TEXT(30),
    [TELEFONO] TEXT(15),
    [EMAIL] TEXT(60)
);
