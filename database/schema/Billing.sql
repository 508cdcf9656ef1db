-- Billing: the billing station's own records.

-- Login users of the suite's login component. Passwords are kept only as salted PBKDF2-SHA256
-- hashes; never in clear.
CREATE TABLE tbSecUser (
    UserID            VARCHAR(20)  COLLATE TSQL NOT NULL PRIMARY KEY,
    EmployeeCode      VARCHAR(20)  COLLATE TSQL NOT NULL,
    EmployeeName      VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Position          VARCHAR(60)  COLLATE TSQL NOT NULL DEFAULT '',
    DepartmentCode    VARCHAR(5)   COLLATE TSQL NOT NULL DEFAULT '2',
    UserRights        VARCHAR(100) NOT NULL DEFAULT '',   -- rights letters; compared case-sensitively
    CheckUserSettings BIT          NOT NULL DEFAULT 0,
    PasswordSalt      VARCHAR(64)  NOT NULL,              -- hex
    PasswordHash      VARCHAR(128) NOT NULL,              -- hex
    HashIterations    INTEGER      NOT NULL,
    Active            BIT          NOT NULL DEFAULT 1
);
CREATE UNIQUE INDEX ixSecUserEmployee ON tbSecUser (EmployeeCode);
