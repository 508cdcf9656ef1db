-- The hospital's approval passwords, in their stored (hashed) form.
SELECT Auditor, PackageEdit FROM tbBillPasswords;
