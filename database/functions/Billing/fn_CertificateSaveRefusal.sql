-- @RecordCount VARCHAR(20)
-- @ReportType VARCHAR(2)
-- Why a certificate save may not go on, NULL when it may: the kind must be 1 to 4, and a number
-- other than 0 (a new certificate) must name a certificate of that kind.
SELECT CASE WHEN IFNULL(trim(?2), '') = '' OR trim(?2) GLOB '*[^0-9]*' OR CAST(trim(?2) AS INTEGER) NOT BETWEEN 1 AND 4
            THEN 'The certificate kind ''' || IFNULL(?2, '') || ''' is not valid.'
            WHEN IFNULL(trim(?1), '') <> '0'
                 AND NOT EXISTS (SELECT 1 FROM tbBillProcCert
                                  WHERE trim(?1) <> '' AND trim(?1) NOT GLOB '*[^0-9]*'
                                    AND RecordCount = CAST(trim(?1) AS INTEGER)
                                    AND ReportType = CAST(trim(?2) AS INTEGER))
            THEN 'Certificate ' || IFNULL(trim(?1), '') || ' does not exist.'
       END
