-- Saves a procedure or MRI certificate (kinds 1 and 2). Number 0 adds the next number; any other
-- number must name a certificate of the same kind, which is rewritten.
-- @LastName VARCHAR(50)
-- @FirstName VARCHAR(50)
-- @MiddleName VARCHAR(50)
-- @ProcName VARCHAR(150)
-- @Amount MONEY
-- @Company VARCHAR(100)
-- @IssueDate DATETIME
-- @UserID VARCHAR(20)
-- @RecordCount VARCHAR(20)
-- @ReportType VARCHAR(2)
SELECT tsql_raiserror(fn_CertificateSaveRefusal(@RecordCount, @ReportType))
 WHERE fn_CertificateSaveRefusal(@RecordCount, @ReportType) IS NOT NULL;
INSERT INTO tbBillProcCert (RecordCount, ReportType, LastName, FirstName, MiddleName, ProcName, Amount, Company,
                            IssueDate, UserID, Transdate)
SELECT Next, CAST(trim(@ReportType) AS INTEGER), @LastName, @FirstName, @MiddleName, @ProcName, @Amount, @Company,
       @IssueDate, @UserID, tsql_getdate()
  FROM (SELECT IFNULL(MAX(RecordCount), 0) + 1 AS Next FROM tbBillProcCert)
 WHERE trim(@RecordCount) = '0';
UPDATE tbBillProcCert
   SET LastName = @LastName, FirstName = @FirstName, MiddleName = @MiddleName, ProcName = @ProcName,
       Amount = @Amount, Company = @Company, IssueDate = @IssueDate
 WHERE trim(@RecordCount) <> '0' AND RecordCount = CAST(trim(@RecordCount) AS INTEGER);
