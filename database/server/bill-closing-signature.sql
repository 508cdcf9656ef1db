-- sp_Billing_CloseBill and sp_Billing_RecallBill (Billing) write a stay's billing date and clerk in
-- Patient_Data. They reach those two columns, and nothing else there, by a signature: a certificate
-- made here signs them, its public key is copied to Patient_Data, and a user made from it there holds
-- UPDATE on the two columns alone. No role is granted those columns, so no plain statement of a
-- station sets or clears a billing date; no database chains ownership.
-- Every run makes the certificate anew: altering a signed procedure (Billing.sql does, each run)
-- drops its signature, so this script runs after Billing.sql. The private key is removed once the
-- two procedures are signed: nothing else can be signed with it.
-- The certificate's password is the installer's: the sqlcmd variable BillingSigningPassword (sqlcmd
-- stops when it is not set). It is needed only while this script runs.

SET XACT_ABORT ON;
GO

USE Billing;
GO

-- What an earlier run made, taken away.
IF EXISTS (SELECT 1 FROM sys.crypt_properties p JOIN sys.certificates c ON c.thumbprint = p.thumbprint
            WHERE p.major_id = OBJECT_ID(N'dbo.sp_Billing_CloseBill') AND c.name = N'BillingBillClosing')
    DROP SIGNATURE FROM dbo.sp_Billing_CloseBill BY CERTIFICATE BillingBillClosing;
IF EXISTS (SELECT 1 FROM sys.crypt_properties p JOIN sys.certificates c ON c.thumbprint = p.thumbprint
            WHERE p.major_id = OBJECT_ID(N'dbo.sp_Billing_RecallBill') AND c.name = N'BillingBillClosing')
    DROP SIGNATURE FROM dbo.sp_Billing_RecallBill BY CERTIFICATE BillingBillClosing;
GO

USE Patient_Data;
GO

IF DATABASE_PRINCIPAL_ID(N'BillingBillClosing') IS NOT NULL
    DROP USER BillingBillClosing;
IF CERT_ID(N'BillingBillClosing') IS NOT NULL
    DROP CERTIFICATE BillingBillClosing;
GO

USE Billing;
GO

IF CERT_ID(N'BillingBillClosing') IS NOT NULL
    DROP CERTIFICATE BillingBillClosing;
GO

CREATE CERTIFICATE BillingBillClosing
    ENCRYPTION BY PASSWORD = '$(BillingSigningPassword)'
    WITH SUBJECT = 'Closes and recalls a stay''s bill', EXPIRY_DATE = '20991231';
GO

ADD SIGNATURE TO dbo.sp_Billing_CloseBill BY CERTIFICATE BillingBillClosing WITH PASSWORD = '$(BillingSigningPassword)';
ADD SIGNATURE TO dbo.sp_Billing_RecallBill BY CERTIFICATE BillingBillClosing WITH PASSWORD = '$(BillingSigningPassword)';
GO

-- Its public key, copied to Patient_Data (the text is made here, where the certificate is).
DECLARE @copy NVARCHAR(MAX) = N'CREATE CERTIFICATE BillingBillClosing FROM BINARY = {key};';
SET @copy = REPLACE(@copy, N'{key}', CONVERT(NVARCHAR(MAX), CERTENCODED(CERT_ID(N'BillingBillClosing')), 1));
USE Patient_Data;
EXEC (@copy);
GO

USE Billing;
GO

ALTER CERTIFICATE BillingBillClosing REMOVE PRIVATE KEY;
GO

USE Patient_Data;
GO

CREATE USER BillingBillClosing FROM CERTIFICATE BillingBillClosing;
GRANT UPDATE (BillingDate, BillingClerk) ON dbo.tbPatient TO BillingBillClosing;
GRANT UPDATE (BillingDate, BillingClerk) ON dbo.tbOutPatient TO BillingBillClosing;
GO
