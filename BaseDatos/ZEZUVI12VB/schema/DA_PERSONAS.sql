-- The persons of the attached documents; the subsystem that uses the table gives its other columns.
CREATE TABLE [DA_PERSONAS] (
    [NIF] TEXT(9) NOT NULL PRIMARY KEY
);
