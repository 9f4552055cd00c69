-- The organ that issues the acts the attached documents answer: exactly one row.
CREATE TABLE [DA_ORGANO] (
    [INDEX] LONG NOT NULL PRIMARY KEY,
    [ORG_CAS] TEXT(100),
    [ORG_EUS] TEXT(100)
);
