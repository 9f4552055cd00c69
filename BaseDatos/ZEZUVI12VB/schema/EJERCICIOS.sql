-- The exercises the program covers.
CREATE TABLE [EJERCICIOS] (
    [EJERCICIO] LONG NOT NULL PRIMARY KEY
);
